#pragma once

#include <QTest>

// These tests share the machine with compositors and other tests running beside them (CI runs
// the suite in parallel on two cores): allow state changes more time than QTest's 5 seconds.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 20000)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 20000)
