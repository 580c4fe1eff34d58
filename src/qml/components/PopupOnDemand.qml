import QtQuick

// A popup made the first time it is needed rather than with its page: a page's popups (sheets,
// dialogs, messages) are rarely opened, and making them delays the page's first frame.
QtObject {
    id: holder

    required property Component component
    required property Item parentItem
    property QtObject popup: null

    function get() {
        if (!holder.popup)
            holder.popup = holder.component.createObject(holder.parentItem)
        return holder.popup
    }
}
