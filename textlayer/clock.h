#pragma once
#include "textops.h"

Text dateText();  // MM-DD-YYYY, local time
Text timeText();  // HH:MM:SS, local time
