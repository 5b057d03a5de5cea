// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "CommunityView"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    Component {
        id: viewComponent
        CommunityView {
            width: 1000
            height: 700
        }
    }

    function init() {
        TestDesk.reset()
    }

    function test_the_first_article_shows_and_a_row_selects_another() {
        const view = createTemporaryObject(viewComponent, testCase, { store: TestDesk.store, minimalMotion: true })
        verify(view !== null)
        waitForRendering(view)
        const first = view.model.articles[0]
        compare(findChild(view, "articleTitle").text, first.title)
        verify(findChild(view, "article-" + first.id).isSelected)
        verify(!findChild(view, "importNotice").visible)
        verify(!findChild(view, "noArticlePlaceholder").visible)

        const third = view.model.articles[2]
        mouseClick(findChild(view, "article-" + third.id))
        compare(findChild(view, "articleTitle").text, third.title)
        compare(findChild(view, "articleTopic").text, third.topic.toUpperCase())
        verify(!findChild(view, "articleByline").visible)
        verify(!findChild(view, "article-" + first.id).isSelected)
    }
}
