// The platform core in one include: text, Null, containers, Uuid, date and time,
// Value, mutexes and fatal errors.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/datetime.h"
#include "platform/core/fatal.h"
#include "platform/core/mutex.h"
#include "platform/core/null.h"
#include "platform/core/text.h"
#include "platform/core/uuid.h"
#include "platform/core/value.h"
