#pragma once
#include "engine/core/RunnerOptions.h"
