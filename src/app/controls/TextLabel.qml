import QtQuick
import QtQuick.Controls

// A label that shows its text exactly as written. Texts come from customers, staff, the server
// and error messages: none of them may be read as markup.
Label {
    textFormat: Text.PlainText
}
