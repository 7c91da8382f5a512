// Registers the offline worker for the page. The page includes this file and calls
//   LumenfoldRegisterOffline({ version: 'BUILD', files: ['index.html', ...] });
// with its build's version (any text that changes with each build); files is optional.
'use strict';

function LumenfoldRegisterOffline(options_) {
  const options = options_ || {};
  if (typeof navigator === 'undefined' || !('serviceWorker' in navigator)) {
    return Promise.resolve(null);  // plays online only
  }
  const worker = options.worker || 'sw.js';
  let url = worker + '?v=' + encodeURIComponent(options.version || 'dev');
  if (Array.isArray(options.files) && options.files.length > 0) {
    url += '&files=' + options.files.map(encodeURIComponent).join(',');
  }
  return navigator.serviceWorker.register(url, { scope: options.scope || './' }).catch((error_) => {
    console.warn('Lumenfold: offline play is not available: ' + error_);
    return null;
  });
}

if (typeof self !== 'undefined') {
  self.LumenfoldRegisterOffline = LumenfoldRegisterOffline;
}
if (typeof module !== 'undefined') {
  module.exports = { LumenfoldRegisterOffline };
}
