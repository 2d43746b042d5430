// Every event class of the system.
#pragma once

#include "units/Events/AcquisitionEvents.h"
#include "units/Events/CecEvents.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/RecordingEvents.h"
#include "units/Events/ScanEvents.h"
#include "units/Events/UpdateEvents.h"
