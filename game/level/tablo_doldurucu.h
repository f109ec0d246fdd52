#pragma once
// TabloDoldurucu ("table filler"): a scene tool that tries the placement shuffle on a table of
// colours. Colours matching an entry of `renkler` are sorted by the entry's konum plus a random
// jitter of up to rastgelelikKatsayisi; row 0 and the last two rows of every column stay.
#include <vector>

#include "engine/base/math.h"
#include "engine/random/random.h"
#include "engine/scene/component.h"
#include "game/level/table_2d.h"

struct Renk {
  eng::Color color;                 // the colour this entry stands for
  float konum = 0;                  // preferred depth; smaller is nearer the top
  float rastgelelikKatsayisi = 0;   // half-width of the random jitter added to konum
};

class TabloDoldurucu : public eng::Component {
 public:
  Table2D<eng::Color> RenkTablosu;  // first index column, second row
  std::vector<Renk> renkler;

  // Visits rows 1 to R - 3 of every column; cells whose colour matches no entry stay as they
  // are. The sorted colours are written back into the matching cells row by row (row 1 across
  // every column, then row 2, ...), so the colours with a small konum end up nearest the top.
  void TabloyuDuzenle(eng::Random& random);

  // Colours are equal when the squared distance of their RGBA vectors is below 9.9999994e-11.
  static bool SameColor(const eng::Color& a, const eng::Color& b);
};
