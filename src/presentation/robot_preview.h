#pragma once
// The preview of one robot as the arena will draw it (its style, its robot
// and team colours, its headings), centred in a square over the page's
// background: the robot setup page shows it for the robot being edited.
// Images are loaded once and kept for the next robot.

#include "presentation/graphic_size.h"
#include "presentation/render_settings.h"
#include "presentation/sprite_cache.h"
#include "presentation/surface.h"

namespace tw {

class Robot;
class StyleManager;

class RobotPreview {
 public:
  RobotPreview(StyleManager& styles, GraphicSize size);

  // Fills `target` with `background`, then draws the robot centred in it.
  // Null, or a robot whose images cannot be had, leaves the background alone
  // (false).
  bool Paint(const Robot* robot, Surface& target, Pixel background);

 private:
  RenderSettings settings_;
  StyleManager& styles_;
  SpriteCache cache_;
};

}  // namespace tw
