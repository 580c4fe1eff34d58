import QtQuick

// A popup made the first time it is needed rather than with its page: a page's popups (sheets,
// dialogs, messages) are rarely opened, and making them delays the page's first frame. Named by
// its file, a popup's type is not even compiled until then; its page binds to it and hears it
// through `popup`.
QtObject {
    id: holder

    required property url source
    required property Item parentItem
    property QtObject popup: null

    function get() {
        if (holder.popup)
            return holder.popup
        const component = Qt.createComponent(holder.source)
        if (component.status !== Component.Ready) {
            console.error(component.errorString())
            return null
        }
        holder.popup = component.createObject(holder.parentItem)
        return holder.popup
    }
}
