#pragma once
// The robots: four bodies, four guns and four radars (frame letters a to d),
// each drawn facing up in arena units and turned to 36 headings on a sheet.
//
//   a  a light wheeled scout; a long thin gun; a small dish
//   b  a heavy tank on two tracks; twin barrels; a bar antenna
//   c  an oval hovercraft with side pods; a gun with a muzzle brake; a large dish
//   d  an angular armoured wedge on six wheels; a heavy cannon; twin dishes
//
// Bodies animate while they move (tracks, wheels, thrusters) and guns while
// they fire (recoil and a muzzle flash), so their sheets hold a second column
// pair; radars do not animate.

#include "graphic_size.h"
#include "image.h"
#include "raster.h"

namespace art {

enum class RobotPart { body, gun, radar };

const char* RobotPartName(RobotPart part);

// Whether the part's sheets hold a second animation frame.
bool Animates(RobotPart part);

Picture PartPicture(RobotPart part, char letter, int animationFrame, const GraphicSize& size);

// One cell: the part's picture at `heading` degrees (a body's dome cut out).
Image PartCell(RobotPart part, const Picture& picture, int heading, const GraphicSize& size);

// The sheet: heading k·10 in column k / 18, row k mod 18; the second
// animation frame two columns to the right of the first.
Image PartSheet(RobotPart part, char letter, const GraphicSize& size);

}  // namespace art
