// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings

TestCase {
    id: testCase
    name: "AboutView"
    width: 620
    height: 520
    when: windowShown
    visible: true

    Component {
        id: aboutComponent
        AboutView { width: 620; height: 520 }
    }

    function childrenNamed(item, name) {
        let found = []
        for (let index = 0; index < item.children.length; ++index) {
            const child = item.children[index]
            if (child.objectName === name) found.push(child)
            found = found.concat(childrenNamed(child, name))
        }
        return found
    }

    function test_theGridHasACardPerStatementAndEveryNoticeShowsItsSelectableLicence() {
        const about = createTemporaryObject(aboutComponent, testCase)
        const model = Qt.createQmlObject("import Zephra.Settings; AboutViewModel {}", testCase) as AboutViewModel
        compare(childrenNamed(about, "privacyCard").length, model.privacyCards.length)
        const licences = childrenNamed(about, "licenseText")
        compare(licences.length, model.notices.length)
        verify(licences.length > 0)
        verify(licences[0].readOnly)
        verify(licences[0].selectByMouse)
        compare(licences[0].text, model.notices[0].licenseText)
        model.destroy()
    }
}
