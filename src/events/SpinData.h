#pragma once
#include "core/SpinData.h"
