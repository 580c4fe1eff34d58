/*
 * Works out the row a paging key leads to by plain arithmetic, without keeping any state.
 */
#include "screens/list_paging.h"

#include <algorithm>

int ListPaging::target(int key, int current, int count, int rowsPerPage)
{
    if (count < 1)
        return -1;
    // Page keys still move by one row when rowsPerPage is 0 or negative.
    const int page = std::max(1, rowsPerPage);
    switch (key) {
    case Qt::Key_PageUp:
        return std::clamp(current - page, 0, count - 1);
    case Qt::Key_PageDown:
        // With 10 rows and 4 in view, going down from row 8 gives 12, held at 9.
        return std::clamp(current + page, 0, count - 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        return -1;
    }
}
