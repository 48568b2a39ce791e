'use strict';
// Accelerators with their shortcut texts on Linux and on macOS.

const translations = [
  ['CommandOrControl+Shift+Space', 'Control+Shift+Space', 'Shift+Command+Space'],
  ['CmdOrCtrl+Shift+Space', 'Control+Shift+Space', 'Shift+Command+Space'],
  ['Alt+F9', 'Option+F9', 'Option+F9'],
  ['Option+F9', 'Option+F9', 'Option+F9'],
  ['Super+Space', 'Command+Space', 'Command+Space'],
  ['Meta+Space', 'Command+Space', 'Command+Space'],
  ['Ctrl+Alt+Super+Shift+A', 'Control+Shift+Option+Command+A', 'Control+Shift+Option+Command+A'],
  ['shift+ctrl+z', 'Control+Shift+Z', 'Control+Shift+Z'],
  ['Control+Return', 'Control+Enter', 'Control+Enter'],
  ['Control+Enter', 'Control+Enter', 'Control+Enter'],
  ['Shift+Tab', 'Shift+Tab', 'Shift+Tab'],
  ['Control+0', 'Control+0', 'Control+0'],
  ['Control+F12', 'Control+F12', 'Control+F12'],
  ['Control+Shift', 'Control+Shift', 'Control+Shift'],
  ['AltGr+V', 'RightOption+V', undefined],
  ['Command+V', undefined, 'Command+V'],
  ['Fn', 'Fn', 'Fn'],
  ['Fn+Space', 'Fn+Space', 'Fn+Space'],
  [' Control + Space ', 'Control+Space', 'Control+Space'],
];

module.exports = { translations };
