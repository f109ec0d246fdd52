/*
 * Loads, saves and edits a price ladder held as a plain vector of ints. The two continuation
 * operations share one guard, fix their ratio or step from the last two entries, and then append
 * until the ladder has Adet entries, each new price computed from the one before it.
 */
#include "game/tuning/price_list.h"

#include <nlohmann/json.hpp>

#include "game/tuning/inf_list.h"
#include "game/tuning/invalid_operation_error.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

using inf_list_detail::SaturateInt;
using inf_list_detail::TruncateToInt;

namespace {

// True when a continuation has something to do; refuses a length no ladder needs before allocating it.
bool ShouldContinue(const PriceList& p) {
  const auto n = static_cast<long long>(p.Values.size());
  // This test comes before the limit, so a ladder with fewer than two entries, or one already long
  // enough, returns quietly whatever Adet is.
  if (n < 2 || n >= p.Adet) return false;
  if (p.Adet > PriceList::kMaxAdet)
    throw InvalidOperationError("Adet " + std::to_string(p.Adet) + " is longer than a ladder may be (" +
                                std::to_string(PriceList::kMaxAdet) + ")");
  return true;
}

}  // namespace

void PriceList::MultipleValues() {
  // Held in 64 bits so that the product of two ints cannot overflow before SaturateInt clamps it.
  const long long factor = TruncateToInt(TumListeyiCarp);
  for (int& v : Values) v = SaturateInt(v * factor);
}

void PriceList::ListeyiDevamEttirOran() {
  if (!ShouldContinue(*this)) return;
  const long long last = Values[Values.size() - 1];
  const long long before = Values[Values.size() - 2];
  if (before == 0) throw InvalidOperationError("The ratio is undefined: the second-to-last entry is 0");
  // The division is between integers: 100, 250 gives 2 rather than 2.5, so the next entry is 500.
  // With 64-bit operands INT_MIN / -1 is also representable.
  const float ratio = static_cast<float>(last / before);
  Values.reserve(static_cast<std::size_t>(Adet));
  while (static_cast<long long>(Values.size()) < Adet)
    Values.push_back(TruncateToInt(static_cast<float>(Values.back()) * ratio));
}

void PriceList::ListeyiDevamEttirFark() {
  if (!ShouldContinue(*this)) return;
  // Subtracting in 64 bits matters because two ints of opposite sign can differ by more than an
  // int holds.
  const float step = static_cast<float>(static_cast<long long>(Values[Values.size() - 1]) - Values[Values.size() - 2]);
  Values.reserve(static_cast<std::size_t>(Adet));
  while (static_cast<long long>(Values.size()) < Adet)
    Values.push_back(TruncateToInt(static_cast<float>(Values.back()) + step));
}

PriceList PriceList::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  PriceList d;
  d.Values = r.IntList("Values");
  d.TumListeyiCarp = r.Float("TumListeyiCarp");
  d.Adet = r.Int("Adet");
  r.Done();
  return d;
}

nlohmann::ordered_json PriceList::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["Values"] = Values;
  j["TumListeyiCarp"] = static_cast<double>(TumListeyiCarp);
  j["Adet"] = Adet;
  return j;
}

PriceList PriceList::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void PriceList::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
