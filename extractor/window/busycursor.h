#pragma once

// The busy cursor over every window of the program while it lives. It is the application's
// override cursor, so that the path field and the log pane, which have a cursor of their own,
// show it too; each one restores exactly what it set, whichever way it ends.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
