#!/usr/bin/env python3
"""The command xscreensaver-settings writes for a display mode's settings.

    saver_settings_command.py SETTINGS.xml [ID=VALUE]...

Prints the program's name and its arguments as the dialog puts them on the
mode's line in ~/.xscreensaver: the settings file's <command> arguments,
then, in the file's order, the arg-set of the option chosen in each
<select>, the arg of each <number> with % made its value when that is not
its default, and for each <boolean> its arg-set when it is checked or its
arg-unset when it is not. An ID left out keeps its default: the first
option, the number's default, a boolean checked only if it has an arg-unset.
"""
import sys
import xml.etree.ElementTree as ElementTree


def main():
    saver = ElementTree.parse(sys.argv[1]).getroot()
    chosen = dict(choice.split("=", 1) for choice in sys.argv[2:])
    words = [saver.get("name")]
    for element in saver.iter():
        if element.tag == "command":
            words.append(element.get("arg"))
        elif element.tag == "select":
            options = element.findall("option")
            option_id = chosen.pop(element.get("id"), options[0].get("id"))
            option = next(o for o in options if o.get("id") == option_id)
            if option.get("arg-set"):
                words.append(option.get("arg-set"))
        elif element.tag == "number":
            value = chosen.pop(element.get("id"), element.get("default"))
            if float(value) != float(element.get("default")):
                words.append(element.get("arg").replace("%", value))
        elif element.tag == "boolean":
            default = "on" if element.get("arg-unset") else "off"
            state = chosen.pop(element.get("id"), default)
            arg = element.get("arg-set" if state == "on" else "arg-unset")
            if arg:
                words.append(arg)
    if chosen:
        sys.exit(f"no such setting: {', '.join(chosen)}")
    print(" ".join(words))


main()
