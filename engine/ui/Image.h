#pragma once
// A picture (or a plain colour when there is no sprite) over the rectangle.
//
//   Simple   the sprite stretched over the rectangle (preserveAspect: fitted inside it,
//            centred on the pivot);
//   Sliced   nine slices: the sprite's border (pixels, from its sidecar file) kept at one
//            canvas unit per sprite pixel at 100 pixels a unit, the middle stretched;
//   Tiled    whole sprites repeated from the lower left corner, the last row and column cut;
//   Filled   part of the sprite: fillAmount (0..1) of it from fillOrigin, along fillMethod
//            Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top) or Radial360 (a
//            sweep about the centre starting at 0 bottom, 1 right, 2 top, 3 left, clockwise
//            unless fillClockwise is off). Health bars and timers; animation clips drive
//            fillAmount through IFillTarget.
//
// Fields: "sprite" ("@Image/UI/Panel"), "imageType" ("Simple", "Sliced", "Tiled", "Filled"),
// "preserveAspect", "fillMethod" ("Horizontal", "Vertical", "Radial360"), "fillOrigin",
// "fillAmount", "fillClockwise", "pixelsPerUnitMultiplier", plus Graphic's.
#include "engine/scene/Animatable.h"
#include "engine/ui/Graphic.h"

class Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic, public IFillTarget {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;

    float GetFillAmount() const override { return fillAmount; }
    void SetFillAmount(float f) override { fillAmount = Mathf::Clamp01(f); }

    // Sizes the rectangle to the sprite's pixels (one canvas unit each at 100 pixels a unit).
    void SetNativeSize();

    void Draw(UiDrawContext& dc) override;
    float layoutMinSize(int axis) const override;
    float layoutPreferredSize(int axis) const override;
    static void Reflect(TypeBuilder<Image>& t);

private:
    // Canvas units per sprite pixel.
    float UnitsPerPixel() const;
    void DrawFilled(UiDrawContext& dc, Vector2 min, Vector2 max, Color c);
};
