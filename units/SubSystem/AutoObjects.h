// The shared services that screens reach by name; they belong to the root's
// unit, which every subsystem may name.
#pragma once

#include "units/MainAppServices/AutoObjects.h"
