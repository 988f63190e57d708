#pragma once
#include "engine/core/ScriptError.h"
