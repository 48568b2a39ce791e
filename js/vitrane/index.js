'use strict';
// libVitrane for the host's main process. The build puts libVitrane.node
// beside this file (in <build>/js/vitrane); require needs the .node name.

const addon = require('./libVitrane.node');

module.exports = { setPreventsActivation: addon.setPreventsActivation };
