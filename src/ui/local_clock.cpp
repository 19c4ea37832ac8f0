/*
 * Copies a single reading of the system clock into a DATETIME, so that date and time belong to the
 * same instant.
 */
#include "ui/local_clock.h"

#include <QDateTime>

namespace gl {

DATETIME LocalClockNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    DATETIME c;
    c.Year = d.year();
    c.Month = d.month();
    c.Day = d.day();
    c.Hour = t.hour();
    c.Minute = t.minute();
    c.Second = t.second();
    c.Millisecond = t.msec();
    // Sunday's 7 becomes 0; the other days keep 1 to 6.
    c.DayOfWeek = d.dayOfWeek() % 7;  // Qt counts Monday 1 .. Sunday 7
    return c;
}

}  // namespace gl
