// The whole graphics engine.
#pragma once

#include "ge/GenAttrText.h"
#include "ge/GenBase.h"
#include "ge/GenBitmap.h"
#include "ge/GenDisplay.h"
#include "ge/GenFont.h"
#include "ge/GraphicsEngine.h"
#include "ge/WuLine.h"
