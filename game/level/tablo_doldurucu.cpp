/*
 * Rearranges the listed colours of a table in place. One pass collects every matching cell
 * together with the entry it matched, the entries are sorted by a jittered depth and the cells by
 * row, and the two lists are then paired index by index. Both lists have the same length, so the
 * same cells are refilled and the number of each colour is kept.
 */
#include "game/level/tablo_doldurucu.h"

#include <algorithm>
#include <utility>

bool TabloDoldurucu::SameColor(const eng::Color& a, const eng::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

void TabloDoldurucu::TabloyuDuzenle(eng::Random& random) {
  struct Record {
    Renk renk;
    float key = 0;
  };
  std::vector<Record> records;
  std::vector<std::pair<int, int>> cells;
  // With 8 rows this is 5, so rows 1 to 5 take part; with 3 rows or fewer the inner loop does not
  // run.
  const int lastRow = RenkTablosu.rows() - 3;
  for (int c = 0; c < RenkTablosu.columns(); ++c) {
    for (int r = 1; r <= lastRow; ++r) {
      const eng::Color& cell = RenkTablosu.at(c, r);
      const auto match = std::find_if(renkler.begin(), renkler.end(), [&](const Renk& k) { return SameColor(k.color, cell); });
      if (match == renkler.end()) continue;
      records.push_back({*match, 0});
      cells.emplace_back(c, r);
    }
  }
  // Each key is drawn once before sorting, so the comparisons stay consistent: konum 2 with a
  // half-width of 0.5 gives a key around 1.5 to 2.5.
  for (Record& rec : records) rec.key = rec.renk.konum + random.Range(-rec.renk.rastgelelikKatsayisi, rec.renk.rastgelelikKatsayisi);
  std::stable_sort(records.begin(), records.end(), [](const Record& x, const Record& y) { return x.key < y.key; });
  // Row by row across the columns, so depth order wins over column order.
  std::stable_sort(cells.begin(), cells.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
  for (std::size_t i = 0; i < records.size(); ++i) RenkTablosu.at(cells[i].first, cells[i].second) = records[i].renk.color;
}
