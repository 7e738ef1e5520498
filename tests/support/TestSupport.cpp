// Shared test support: the doubles that every suite links once.
#include "TestSupport.h"
