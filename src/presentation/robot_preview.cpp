#include "presentation/robot_preview.h"

#include "arena/robot.h"
#include "presentation/arena_renderer.h"
#include "presentation/drawable.h"

namespace tw {

RobotPreview::RobotPreview(StyleManager& styles, GraphicSize size) : styles_(styles) {
  settings_.size = size;
  settings_.energyBar = false;
  settings_.selectionBox = false;
  settings_.showBorders = false;
}

bool RobotPreview::Paint(const Robot* robot, Surface& target, Pixel background) {
  target.Fill(target.Bounds(), background);
  if (robot == nullptr) return false;
  FrameContext ctx;
  ctx.settings = &settings_;
  ctx.cache = &cache_;
  ctx.styles = &styles_;
  ctx.scale = SizeInfo(settings_.size).scale;
  // A sprite of its own each time: the style or a colour may just have changed.
  std::unique_ptr<Drawable> sprite = Drawable::Create(*robot, ctx);
  if (!sprite) return false;
  sprite->DrawInto(*robot, target, target.Bounds(), ctx);
  return true;
}

}  // namespace tw
