/*
 * Draws two flat decorations, a ball's shadow and an ice or protective cover, as images sized from
 * the sphere radius and the object's scale. The cover view turns its CoverLook's sprite name into
 * a picture choice and keeps the result until the name changes.
 */
#include "scenes/DecorationViews.h"

#include <cmath>
#include <string_view>

#include "chain/CoverLook.h"
#include "chain/Sphere.h"
#include "scenes/BallArt.h"

namespace {

constexpr float SHADOW_SCALE = 1.3f;  // a soft shadow spreads wider than its ball
constexpr float COVER_SCALE = 1.24f;

// The absolute value keeps the size positive when a negative x scale mirrors the object.
float Scaled(const GameObject& obj, float size) {
  return size * std::fabs(obj.LossyScale().x);
}

}  // namespace

void ShadowView::Draw(Canvas& canvas) {
  const float size = Scaled(*gameObject(), 2 * Sphere::RADIUS * SHADOW_SCALE);
  canvas.DrawImage(BallArt::For(canvas).shadow, gameObject()->Position(), size, size, 0,
                   {1, 1, 1, 1});
}

void CoverView::Draw(Canvas& canvas) {
  // Looked up once, found or not: a CoverLook added after the first draw is not noticed.
  if (!lookedUp_) {
    look_.Reset(gameObject()->GetComponent<CoverLook>());
    lookedUp_ = true;
  }
  const CoverLook* look = look_.Get();
  if (!look) {
    return;
  }
  if (look->sprite != parsedSprite_) {
    parsedSprite_ = look->sprite;
    const std::string_view name = parsedSprite_;
    layers_ = 0;
    for (const auto& [prefix, ice] : {std::pair{std::string_view("IceCover"), true},
                                      std::pair{std::string_view("ProtectCover"), false}}) {
      // Exactly one character may follow the prefix: "IceCover2" gives ice with 2 layers, while
      // "IceCover12" fails and layers_ stays 0.
      if (name.size() == prefix.size() + 1 && name.starts_with(prefix)) {
        const int layers = name.back() - '0';
        if (layers >= 1 && layers <= BallArt::COVER_LOOKS) {
          layers_ = layers;
          ice_ = ice;
        }
      }
    }
  }
  if (layers_ == 0) {
    return;
  }
  const BallArt& art = BallArt::For(canvas);
  const ImageId image = (ice_ ? art.iceCover : art.protectCover)[std::size_t(layers_ - 1)];
  const float size = Scaled(*gameObject(), 2 * Sphere::RADIUS * COVER_SCALE);
  canvas.DrawImage(image, gameObject()->Position(), size, size, 0, {1, 1, 1, 1});
}
