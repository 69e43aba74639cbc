#pragma once

#include "engine/Object.h"

// Keeps its object on the top or bottom edge of its parent's UiRect (a canvas that
// CanvasRefiner sizes), so whatever hangs from it keeps its distance to that screen edge on
// every screen shape. Follows the rectangle every frame.
class UiEdgeAnchor : public Behaviour {
 public:
  enum class Edge { Top, Bottom };

  Edge edge = Edge::Top;

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
};
