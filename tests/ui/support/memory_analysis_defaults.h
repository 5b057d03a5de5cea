/*
 * Keeps strings, numbers and byte data in one map, with a second map that tallies writes by key.
 * The typed setters go through set() and the typed getters through get(), so a key holds one value
 * at a time and a write of another type replaces it. Both maps start empty and last as long as the
 * object.
 */
#pragma once
// In-memory user defaults for the analysis models, counting the writes made to each key.
#include <map>
#include <string>
#include <variant>

#include "ui/analysis/analysis_defaults.h"

namespace sorvane::testing {

class MemoryAnalysisDefaults final : public AnalysisDefaults {
 public:
  using Value = std::variant<std::string, double, std::vector<std::uint8_t>>;

  std::optional<std::string> string(const std::string& key) const override { return get<std::string>(key); }
  std::optional<double> number(const std::string& key) const override { return get<double>(key); }
  std::optional<std::vector<std::uint8_t>> data(const std::string& key) const override {
    return get<std::vector<std::uint8_t>>(key);
  }
  void setString(const std::string& key, const std::string& value) override { set(key, value); }
  void setNumber(const std::string& key, double value) override { set(key, value); }
  void setData(const std::string& key, const std::vector<std::uint8_t>& value) override { set(key, value); }

  // Uses find() so that asking about an unwritten key gives 0 without adding an entry.
  int writes(const std::string& key) const {
    const auto it = writes_.find(key);
    return it == writes_.end() ? 0 : it->second;
  }

 private:
  template <typename T>
  std::optional<T> get(const std::string& key) const {
    const auto it = values_.find(key);
    // A value of another type reads as absent: after setNumber("a", 2.0), string("a") gives
    // nullopt.
    if (it == values_.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
    return std::get<T>(it->second);
  }
  void set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    // Writing an unchanged value counts too, so tests can detect needless writes.
    ++writes_[key];
  }

  std::map<std::string, Value> values_;
  std::map<std::string, int> writes_;
};

}  // namespace sorvane::testing
