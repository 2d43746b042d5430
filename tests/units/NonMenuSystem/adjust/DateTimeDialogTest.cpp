#include "adjust_fixture.h"
