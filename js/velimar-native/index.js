'use strict';
// velimar-native for Node hosts: the command loop's client, the mute mode,
// and Electron accelerators as shortcut texts.

const { VelimarNative } = require('./lib/VelimarNative');
const { VelimarNativeError } = require('./lib/VelimarNativeError');
const { MuteOutput } = require('./lib/MuteOutput');
const { shortcutFromAccelerator } = require('./lib/accelerator');

module.exports = { VelimarNative, VelimarNativeError, MuteOutput, shortcutFromAccelerator };
