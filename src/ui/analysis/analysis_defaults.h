#pragma once
// The user-defaults entries that the song-analysis models read and write, by key: texts, numbers
// and data values. The application's user defaults stand behind it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

class AnalysisDefaults {
 public:
  virtual ~AnalysisDefaults() = default;

  // Each reader gives nothing when the key is absent or holds a value of another kind.
  virtual std::optional<std::string> string(const std::string& key) const = 0;
  virtual std::optional<double> number(const std::string& key) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> data(const std::string& key) const = 0;

  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void setNumber(const std::string& key, double value) = 0;
  virtual void setData(const std::string& key, const std::vector<std::uint8_t>& value) = 0;
};

}  // namespace sorvane
