'use strict';
// Electron accelerators ("CommandOrControl+Shift+Space") as shortcut texts
// of the program's grammar ("Control+Shift+Space" on Linux): the modifiers
// of the platform the host runs on, one name per family in the order the
// program's recorder writes them, then the one key. What the grammar cannot
// say is refused with a reason, never approximated.

const { VelimarNativeError } = require('./VelimarNativeError');

// The program's modifier families, in the order its recorder writes them.
const familyOrder = ['Control', 'Shift', 'Option', 'Command', 'Fn'];

// Electron's modifier names, lower-cased, to the program's name per platform;
// a string instead of a name explains why the platform has no such key.
const modifiers = {
  linux: {
    control: 'Control',
    ctrl: 'Control',
    commandorcontrol: 'Control',
    cmdorctrl: 'Control',
    alt: 'Option',
    option: 'Option',
    altgr: 'RightOption',
    shift: 'Shift',
    super: 'Command',
    meta: 'Command',
    command: { reason: 'Command is a macOS key; on Linux write Super, or CommandOrControl for Control' },
    cmd: { reason: 'Cmd is a macOS key; on Linux write Super, or CommandOrControl for Control' },
    fn: 'Fn',
  },
  darwin: {
    control: 'Control',
    ctrl: 'Control',
    commandorcontrol: 'Command',
    cmdorctrl: 'Command',
    command: 'Command',
    cmd: 'Command',
    super: 'Command',
    meta: 'Command',
    alt: 'Option',
    option: 'Option',
    altgr: { reason: 'AltGr does not exist on macOS' },
    shift: 'Shift',
    fn: 'Fn',
  },
};

const familyOf = (name) => familyOrder.find((family) => name.replace(/^(Left|Right)/, '') === family);

// The keys the grammar names.
const keys = new Map([
  ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'.split('').map((key) => [key.toLowerCase(), key]),
  ...Array.from({ length: 12 }, (_, i) => [`f${i + 1}`, `F${i + 1}`]),
  ['space', 'Space'],
  ['tab', 'Tab'],
  ['enter', 'Enter'],
  ['return', 'Enter'],
]);

// Electron's other keys: real keys, which the grammar has no name for.
const unnamed = new Set([
  ...Array.from({ length: 12 }, (_, i) => `f${i + 13}`),
  'plus', 'capslock', 'numlock', 'scrolllock', 'backspace', 'delete', 'insert', 'up', 'down', 'left', 'right',
  'home', 'end', 'pageup', 'pagedown', 'escape', 'esc', 'volumeup', 'volumedown', 'volumemute', 'medianexttrack',
  'mediaprevioustrack', 'mediastop', 'mediaplaypause', 'printscreen',
  ...Array.from({ length: 10 }, (_, i) => `num${i}`), 'numdec', 'numadd', 'numsub', 'nummult', 'numdiv',
]);

const namedKeys = 'A-Z, 0-9, F1-F12, Space, Tab and Enter';

function shortcutFromAccelerator(accelerator, platform = process.platform) {
  if (typeof accelerator !== 'string') throw new TypeError('shortcutFromAccelerator: the accelerator is a string');
  const table = modifiers[platform];
  const refuse = (why) => {
    throw new VelimarNativeError(`"${accelerator}" cannot be a shortcut: ${why}`, { code: 'invalidShortcut' });
  };
  if (!table) refuse(`the program runs on linux and darwin, not ${platform}`);
  const chosen = new Map();  // family -> name
  let key;
  for (const token of accelerator.split('+').map((piece) => piece.trim())) {
    const lower = token.toLowerCase();
    if (token === '') refuse('it has an empty part (write the + key as Plus)');
    const modifier = table[lower];
    if (typeof modifier === 'object') refuse(modifier.reason);
    if (modifier) {
      const family = familyOf(modifier);
      if (chosen.has(family)) refuse(`it names ${family} twice (${chosen.get(family)} and ${token})`);
      chosen.set(family, modifier);
    } else if (keys.has(lower) || unnamed.has(lower) || token.length === 1) {
      if (key !== undefined) refuse(`it names two keys (${key} and ${token})`);
      if (!keys.has(lower)) refuse(`the key ${token} has no name in the shortcut grammar, which names ${namedKeys}`);
      key = keys.get(lower);
    } else {
      refuse(`${token} is neither a modifier nor a key`);
    }
  }
  if (chosen.size === 0) refuse('a shortcut needs a modifier (Control, Shift, Alt, Super, ...)');
  const names = familyOrder.filter((family) => chosen.has(family)).map((family) => chosen.get(family));
  return [...names, ...(key === undefined ? [] : [key])].join('+');
}

module.exports = { shortcutFromAccelerator };
