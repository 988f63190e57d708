#pragma once
#include "core/GameConfig.h"
