// Everything a screen needs to build itself in the game's style; include this one header.
#pragma once

#include "ui/kit/hooks.h"
#include "ui/kit/place.h"
#include "ui/kit/style.h"
#include "ui/kit/text_key.h"
#include "ui/kit/widgets.h"
