#pragma once
#include "engine/core/RunnerPlatform.h"
