# SPDX-License-Identifier: GPL-3.0-or-later
"""The real window as a screen reader meets it: over the AT-SPI bus the desk's top bar, its route rows
and the band faders are there by name, the faders carry their gain as a value and say their Q, the
AI/YOU lock is a toggle that an assistive technology can press, Bypass is a check box, every control
has a name and lists no action twice, the layouts menu's rows are menu items, the trim and the deck
volume read within their real ranges and step on request, the deck's transport plays, pauses and
seeks a file opened in it, the settings switches store what a Toggle asks for, and the process
picker reads its heading and the running player, which Return on its row routes and whose routing
mode steps to On, with the player linked into the route's tap. Tab leads from the picked row back to
the top bar, Return presses a focused button, and every value control applies a value written to it.

Run by real_window_check.sh, which starts the window on an accessibility bus."""
import json
import os
import re
import subprocess
import sys
import time

import pyatspi

TIMEOUT_SECONDS = 60


def wait_for(what, probe):
    """Polls `probe` until it returns something truthy; fails the check after the timeout."""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"accessibility check: timed out waiting for {what}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Zephra" and app.childCount > 0:
            return app
    return None


def nodes(root):
    """Every showing accessible under `root`, depth first."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            found.append(node)
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:  # a node that went away while walking
            continue
    return [node for node in found if node is not None]


def by_role(app, role):
    return [node for node in nodes(app) if node.getRole() == role]


def named(app, role, name):
    return next((node for node in by_role(app, role) if node.name == name), None)


def press(node, action_name):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == action_name:
            action.doAction(index)
            return
    sys.exit(f"accessibility check: '{node.name}' offers no {action_name} action")


# What the screen reader hears, in the interface language the check runs in (ZEPHRA_A11Y_LANGUAGE).
NAMES = {
    "en": {
        "Open settings": "Open settings",
        "Review and send feedback": "Review and send feedback",
        "Close settings": "Close settings",
        "Add the player deck": "Add the player deck",
        "Bypass": "Bypass",
        "Output trim": "Output trim",
        "Local Library volume": "Local Library volume",
        "Share anonymous usage data": "Share anonymous usage data",
        "Open Zephra at login": "Open Zephra at login",
        "Save layout": "Save layout",
        "Layouts": "Layouts",
        "Layout 1": "Layout 1",
        "Delete a layout": "Delete a layout",
        "Add a route": "Add a route for a running app",
        "picker heading": "ROUTE A MUSIC / VIDEO APP",
        "picker": "Route a music or video app",
        "Routing mode": "Routing mode",
        "On": "On — always routed",
        "band": " hertz band",
        "lock": "Manual control of the {} hertz band",
        "Playback position": "Playback position",
        "Play": "Play",
        "Pause": "Pause",
        "Previous track": "Previous track",
        "Next track": "Next track",
        "live": "live",
    },
    "de": {
        "Open settings": "Einstellungen öffnen",
        "Review and send feedback": "Bewerten und Feedback senden",
        "Close settings": "Einstellungen schließen",
        "Add the player deck": "Player-Deck hinzufügen",
        "Bypass": "Umgehung",
        "Output trim": "Ausgangsanpassung",
        "Local Library volume": "Lautstärke der lokalen Bibliothek",
        "Share anonymous usage data": "Anonyme Nutzungsdaten teilen",
        "Open Zephra at login": "Zephra bei der Anmeldung öffnen",
        "Save layout": "Layout speichern",
        "Layouts": "Layouts",
        "Layout 1": "Pult-Layout 1",
        "Delete a layout": "Layout löschen",
        "Add a route": "Route für eine laufende App hinzufügen",
        "picker heading": "MUSIK- / VIDEO-APP UMLEITEN",
        "picker": "Musik- oder Video-App umleiten",
        "Routing mode": "Routing-Modus",
        "On": "Ein — immer umgeleitet",
        "band": "-Hertz-Band",
        "lock": "Manuelle Steuerung des {}-Hertz-Bands",
        "Playback position": "Wiedergabeposition",
        "Play": "Abspielen",
        "Pause": "Pause",
        "Previous track": "Vorheriger Titel",
        "Next track": "Nächster Titel",
        "live": "aktiv",
    },
}
T = NAMES[os.environ.get("ZEPHRA_A11Y_LANGUAGE", "en")]
# The player real_window_check.sh starts, by the name its stream gives.
PLAYER = "Rhythmbox"
# The start of the node name of every tap sink Zephra makes in the session.
TAP_PREFIX = "com.sorvane.tap."
# What each value control was written and what it read back, for the closing summary.
WRITTEN = []


def write_value(control, written, applied, tolerance=1e-6):
    """Writes `written` through the control's Value interface, as switch access or voice control does,
    and waits for it to read `applied`: the value within its range that its route or player took."""
    value = control.queryValue()
    value.currentValue = written
    wait_for(f"'{control.name}' to read {applied} after a write of {written}",
             lambda: abs(value.currentValue - applied) <= tolerance)
    WRITTEN.append((control.name, written, value.currentValue))
    return value.currentValue


def key(name):
    """Types a key into the Zephra window, as the keyboard does."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zephra$"], check=True,
                            capture_output=True, text=True).stdout.split()[-1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", name], check=True)


def key_on(control, name):
    """Moves the keyboard focus to `control` and types a key there."""
    control.queryComponent().grabFocus()
    wait_for(f"'{control.name}' to take the focus", lambda: control.getState().contains(pyatspi.STATE_FOCUSED))
    key(name)


def session_graph():
    """The session's objects as pw-dump reads them. When objects change while it reads, pw-dump prints
    a further list with their newer state after the first, so each object is taken from the last list
    that names it."""
    text = subprocess.run(["pw-dump"], check=True, capture_output=True, text=True).stdout
    decoder, whitespace, objects = json.JSONDecoder(), re.compile(r"\s*"), {}
    position = whitespace.match(text).end()
    while position < len(text):
        listing, end = decoder.raw_decode(text, position)
        objects.update((item["id"], item) for item in listing)
        position = whitespace.match(text, end).end()
    return list(objects.values())


def player_linked_into_tap():
    """Whether the player's stream feeds one of Zephra's tap sinks, read from the session's graph."""
    graph = session_graph()
    props = {item["id"]: (item.get("info") or {}).get("props", {})
             for item in graph if item.get("type") == "PipeWire:Interface:Node"}
    players = {node for node, found in props.items() if found.get("application.name") == PLAYER
               and found.get("media.class", "").startswith("Stream/Output")}
    taps = {node for node, found in props.items() if found.get("node.name", "").startswith(TAP_PREFIX)}
    links = [(item.get("info") or {}) for item in graph if item.get("type") == "PipeWire:Interface:Link"]
    return any(link.get("output-node-id") in players and link.get("input-node-id") in taps for link in links)


def mpris_volume():
    """The deck's volume as its MPRIS interface reports it to the desktop."""
    reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.Zephra",
                            "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                            "string:org.mpris.MediaPlayer2.Player", "string:Volume"],
                           check=True, capture_output=True, text=True).stdout
    return float(reply.split()[-1])


def main():
    app = wait_for("the Zephra window on the accessibility bus", application)

    for name in (T["Open settings"], T["Review and send feedback"]):
        if not wait_for(f"the top bar's '{name}' button", lambda: named(app, pyatspi.ROLE_PUSH_BUTTON, name)):
            return 1

    check_route_through_picker(app)

    add_deck = wait_for("the add-the-player-deck button", lambda: next(
        (b for b in by_role(app, pyatspi.ROLE_PUSH_BUTTON) if b.name.startswith(T["Add the player deck"])), None))
    press(add_deck, "Press")

    rows = wait_for("a route row named after its route",
                    lambda: [row for row in by_role(app, pyatspi.ROLE_LIST_ITEM) if row.name])
    print("route rows:", [row.name for row in rows])

    faders = wait_for("the ten band faders", lambda: (lambda found: found if len(found) == 10 else None)(
        [s for s in by_role(app, pyatspi.ROLE_SLIDER) if s.name.endswith(T["band"])]))
    for fader in faders:
        value = fader.queryValue()
        if (value.minimumValue, value.maximumValue) != (-12.0, 12.0):
            sys.exit(f"accessibility check: '{fader.name}' ranges {value.minimumValue}..{value.maximumValue}")
        if not value.minimumValue <= value.currentValue <= value.maximumValue:
            sys.exit(f"accessibility check: '{fader.name}' reads {value.currentValue}")
        if not fader.description.startswith("Q "):
            sys.exit(f"accessibility check: '{fader.name}' says '{fader.description}', not its Q")

    first = faders[0]
    before = first.queryValue().currentValue
    press(first, "Increase")
    wait_for(f"'{first.name}' to read its raised gain", lambda: first.queryValue().currentValue > before)
    for written, applied in ((3.0, 3.0), (40.0, 12.0), (-4.0, -4.0)):
        write_value(first, written, applied)

    lock = wait_for("the band's lock", lambda: next(
        (b for b in nodes(app) if b.name == T["lock"].format(first.name[:-len(T["band"])])), None))
    was_checked = lock.getState().contains(pyatspi.STATE_CHECKED)
    press(lock, "Press")
    wait_for("the lock to change hands",
             lambda: lock.getState().contains(pyatspi.STATE_CHECKED) != was_checked)

    bypass = wait_for("the tone desk's Bypass check box", lambda: named(app, pyatspi.ROLE_CHECK_BOX, T["Bypass"]))
    was_checked = bypass.getState().contains(pyatspi.STATE_CHECKED)
    press(bypass, "Toggle")
    wait_for("Bypass to flip", lambda: bypass.getState().contains(pyatspi.STATE_CHECKED) != was_checked)

    check_actions_once(app)
    check_layouts_menu(app)

    ranges = {T["Output trim"]: (-12.0, 12.0), T["Local Library volume"]: (0.0, 1.5)}
    for name, expected in ranges.items():
        control = wait_for(f"the value control '{name}'", lambda: next(
            (node for node in nodes(app) if node.name == name and node.getRole() != pyatspi.ROLE_LABEL), None))
        value = control.queryValue()
        if (value.minimumValue, value.maximumValue) != expected:
            sys.exit(f"accessibility check: '{name}' ranges {value.minimumValue}..{value.maximumValue}")
        if not value.minimumValue <= value.currentValue <= value.maximumValue:
            sys.exit(f"accessibility check: '{name}' reads {value.currentValue}")
        before = value.currentValue
        step = "Decrease" if before > value.minimumValue else "Increase"
        press(control, step)
        wait_for(f"'{name}' to move on {step}", lambda: value.currentValue != before)
        low, high = expected
        for written in (high / 2, high * 4, low - 1):
            write_value(control, written, min(max(written, low), high))
    volume = wait_for("the deck volume", lambda: (controls(app, T["Local Library volume"]) or [None])[0])
    write_value(volume, 0.5, 0.5)
    wait_for("the deck's MPRIS volume to read the written 0.5", lambda: abs(mpris_volume() - 0.5) < 1e-6)

    check_deck_transport(app)

    # Return presses a focused button, as Space does.
    key_on(named(app, pyatspi.ROLE_PUSH_BUTTON, T["Open settings"]), "Return")
    entry = os.path.join(os.environ["XDG_CONFIG_HOME"], "autostart", "com.sorvane.Zephra.desktop")
    switches = {
        T["Share anonymous usage data"]: None,
        T["Open Zephra at login"]: lambda: os.path.exists(entry),
    }
    for name, stored in switches.items():
        switch = wait_for(f"the settings switch '{name}'", lambda: next(
            (node for node in nodes(app) if node.name == name and node.getRole() != pyatspi.ROLE_LABEL), None))
        was_checked = switch.getState().contains(pyatspi.STATE_CHECKED)
        was_stored = stored() if stored else None
        press(switch, "Toggle")
        wait_for(f"'{name}' to flip", lambda: switch.getState().contains(pyatspi.STATE_CHECKED) != was_checked)
        if stored:
            wait_for(f"'{name}' to be stored", lambda: stored() != was_stored)
    press(named(app, pyatspi.ROLE_PUSH_BUTTON, T["Close settings"]), "Press")
    press(named(app, pyatspi.ROLE_PUSH_BUTTON, T["Open settings"]), "Press")
    for name in switches:
        switch = wait_for(f"the settings switch '{name}' again", lambda: next(
            (node for node in nodes(app) if node.name == name and node.getRole() != pyatspi.ROLE_LABEL), None))
        if not switch.getState().contains(pyatspi.STATE_CHECKED):
            sys.exit(f"accessibility check: '{name}' lost its toggle when Settings opened again")
    check_actions_once(app)
    for name, written, applied in WRITTEN:
        print(f"value written through AT-SPI: '{name}' {written:g} -> reads {applied:g}")
    print("accessibility check: top bar, process picker, route rows, faders, locks, Bypass, trim, deck volume,"
          " the deck's transport, the layouts menu and the settings switches reach the screen reader")
    return 0


def controls(app, name):
    """The showing controls of this name, not the texts that read the same."""
    return [node for node in nodes(app) if node.name == name and node.getRole() != pyatspi.ROLE_LABEL
            and node.getState().contains(pyatspi.STATE_SHOWING)]


def check_layouts_menu(app):
    """The desk saved as a layout through the save sheet is a menu item of the layouts menu and of its
    delete menu, which a menu button opens; a Press on the delete menu's row deletes the layout."""
    saves = lambda: [node for node in controls(app, T["Save layout"]) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    press(wait_for("the save-layout button", lambda: (saves() or [None])[0]), "Press")
    press(wait_for("the save sheet's Save button", lambda: (saves()[1:] or [None])[-1]), "Press")
    wait_for("the save sheet to close", lambda: len(saves()) == 1)

    press(wait_for("the layouts menu button", lambda: (controls(app, T["Layouts"]) or [None])[0]), "Press")
    rows = wait_for("the saved layout's row", lambda: controls(app, T["Layout 1"]))
    delete_row = wait_for("the delete-a-layout row", lambda: (controls(app, T["Delete a layout"]) or [None])[0])
    press(delete_row, "Press")
    rows = wait_for("the delete menu's row", lambda: (lambda found: found if len(found) == 2 else None)(
        controls(app, T["Layout 1"])))
    print("layouts menu:", [(node.name, node.getRoleName()) for node in rows + [delete_row]])
    for row in rows:
        if row.getRole() != pyatspi.ROLE_MENU_ITEM:
            sys.exit(f"accessibility check: the layout row '{row.name}' is a {row.getRoleName()}, not a menu item")
    if delete_row.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        sys.exit(f"accessibility check: '{delete_row.name}', which opens a menu, is a {delete_row.getRoleName()}")
    press(rows[-1], "Press")
    wait_for("the layout to be deleted", lambda: not controls(app, T["Layout 1"]))


def check_route_through_picker(app):
    """The add-a-route button opens the process picker, announced by its name, which reads its heading
    and offers the running player as a button; a Press on it adds the player's route, whose routing
    mode steps up to On and which then reads live."""
    add = wait_for("the add-a-route button", lambda: next(
        (b for b in by_role(app, pyatspi.ROLE_PUSH_BUTTON) if b.name.startswith(T["Add a route"])
         and b.getState().contains(pyatspi.STATE_SHOWING)), None))
    press(add, "Press")
    wait_for("the picker, announced by its name", lambda: named(app, pyatspi.ROLE_DIALOG, T["picker"]))
    wait_for("the picker's heading", lambda: named(app, pyatspi.ROLE_LABEL, T["picker heading"]))
    row = wait_for(f"the picker's row for {PLAYER}", lambda: named(app, pyatspi.ROLE_PUSH_BUTTON, PLAYER))
    # Picked by keyboard: Return on the focused row, and Tab leads on through the desk to the top bar.
    key_on(row, "Return")
    settings = named(app, pyatspi.ROLE_PUSH_BUTTON, T["Open settings"])
    for _ in range(60):
        if settings.getState().contains(pyatspi.STATE_FOCUSED):
            break
        key("Tab")
    else:
        sys.exit("accessibility check: after a pick by keyboard, 60 Tabs never reach 'Open settings'")
    mode = wait_for(f"the routing mode of {PLAYER}'s route",
                    lambda: named(app, pyatspi.ROLE_SLIDER, T["Routing mode"]))
    value = mode.queryValue()
    before = value.currentValue
    press(mode, "Increase")
    wait_for("the routing mode to step", lambda: value.currentValue > before)
    write_value(mode, 7.0, value.maximumValue)
    wait_for("the route to read On", lambda: mode.description.startswith(T["On"]))
    wait_for(f"{PLAYER}'s stream to be linked into the route's tap", player_linked_into_tap)
    # The player is playing, so the route goes live, and its row says so after its name.
    wait_for(f"{PLAYER}'s route to read live", lambda: next(
        (row for row in by_role(app, pyatspi.ROLE_LIST_ITEM) if row.name == PLAYER and T["live"] in row.description),
        None))
    print("route through the picker:", [row.name for row in by_role(app, pyatspi.ROLE_LIST_ITEM) if row.name],
          mode.description)


def holds_still(value, seconds=1.0):
    """Whether a value reads the same before and after a while."""
    before = value.currentValue
    time.sleep(seconds)
    return value.currentValue == before


def check_deck_transport(app):
    """A file opened in the deck (through its MPRIS OpenUri, as a file manager opens it) arms the deck:
    its transport reads Pause while it plays, a Press pauses it and the position stops, the position
    reads within the track's length and steps five seconds on Increase, and a Press on Play plays on."""
    uri = "file://" + os.environ["ZEPHRA_A11Y_TRACK"]
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.Zephra",
                    "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.OpenUri", f"string:{uri}"],
                   check=True, stdout=subprocess.DEVNULL)
    button = lambda name: next(
        (node for node in controls(app, T[name]) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    for name in ("Previous track", "Next track"):
        wait_for(f"the deck's '{name}' button", lambda: button(name))
    seek = wait_for("the deck's position slider", lambda: named(app, pyatspi.ROLE_SLIDER, T["Playback position"]))
    position = seek.queryValue()
    wait_for("the position to read the track's length", lambda: position.maximumValue > 60)
    start = position.currentValue
    wait_for("the position to move while the deck plays", lambda: position.currentValue > start)

    press(wait_for("the Pause button", lambda: button("Pause")), "Press")
    wait_for("the Play button once paused", lambda: button("Play"))
    wait_for("the position to hold still while paused", lambda: holds_still(position))
    paused_at = position.currentValue
    press(seek, "Increase")
    wait_for("the position to step five seconds", lambda: abs(position.currentValue - paused_at - 5) < 0.5)
    write_value(seek, 20.0, 20.0, tolerance=0.5)
    write_value(seek, -5.0, 0.0, tolerance=0.5)
    if not 0 <= position.currentValue <= position.maximumValue:
        sys.exit(f"accessibility check: the position reads {position.currentValue} of {position.maximumValue}")

    press(button("Play"), "Press")
    wait_for("the Pause button once playing", lambda: button("Pause"))
    stepped_to = position.currentValue
    wait_for("the position to move on", lambda: position.currentValue > stepped_to)
    print("deck transport:", [T[name] for name in ("Previous track", "Pause", "Next track")],
          f"{position.currentValue:.1f} of {position.maximumValue:.1f} s")


# The roles of what a screen reader user operates or moves through; each needs a name.
CONTROL_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                 pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_DIAL, pyatspi.ROLE_MENU_ITEM,
                 pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
                 pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_LIST_ITEM}


def check_actions_once(app):
    """No control lists an action twice, and every control a screen reader can reach has a name."""
    for node in nodes(app):
        try:
            action = node.queryAction()
        except NotImplementedError:
            action = None
        if action is not None:
            names = [action.getName(index) for index in range(action.nActions)]
            if len(names) != len(set(names)):
                sys.exit(f"accessibility check: '{node.name}' lists its actions twice: {names}")
        if node.getRole() in CONTROL_ROLES and not node.name and node.getState().contains(pyatspi.STATE_SHOWING):
            parent = node.parent.name if node.parent else ""
            sys.exit(f"accessibility check: a {node.getRoleName()} without a name (in '{parent}')")


if __name__ == "__main__":
    sys.exit(main())
