#pragma once

#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

// Named material values of a drawn object, set in one go from a property block; the object's
// look reads them (a fill colour blended in by a phase, for instance).
struct MaterialPropertyBlock {
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;

  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  void SetColor(const std::string& name, const Color& value) { colors[name] = value; }
};

// Stand-in for a mesh renderer: the material values its look draws with.
class MeshRenderer : public Component {
 public:
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = properties_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
  // A float value, or `fallback` when never set.
  float GetFloat(const std::string& name, float fallback = 0) const {
    const auto found = properties_.floats.find(name);
    return found == properties_.floats.end() ? fallback : found->second;
  }
  Color GetColor(const std::string& name, const Color& fallback = {}) const {
    const auto found = properties_.colors.find(name);
    return found == properties_.colors.end() ? fallback : found->second;
  }

 private:
  MaterialPropertyBlock properties_;
};
