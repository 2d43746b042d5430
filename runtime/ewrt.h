// The whole object runtime.
#pragma once

#include "runtime/ewdebug.h"
#include "runtime/ewobject.h"
#include "runtime/ewresource.h"
#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "runtime/ewtimer.h"
#include "runtime/ewvalue.h"
