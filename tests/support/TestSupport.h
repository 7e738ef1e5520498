#pragma once
// Shared test support of every suite.
