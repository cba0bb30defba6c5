(() => {
// The device the identity's user agent names: platform, vendor, touch points, touch, mobile.
const P = /*PROFILE*/;

// Getters on the prototypes, where the engine keeps its own, so the page finds no own
// properties on navigator or screen and the getters look native.
const getter = (proto, name, get) => {
  const native = Function.prototype.toString.call(Object.getOwnPropertyDescriptor(proto, name)?.get ?? (() => {}));
  Object.defineProperty(get, "name", {value: "get " + name});
  Object.defineProperty(get, "toString", {value: () => native});
  Object.defineProperty(proto, name, {get, set: undefined, enumerable: true, configurable: true});
};
getter(Navigator.prototype, "platform", () => P.platform);
getter(Navigator.prototype, "vendor", () => P.vendor);
getter(Navigator.prototype, "maxTouchPoints", () => P.maxTouchPoints);

if (P.touch) {
  if (typeof window.TouchEvent !== "function") {
    window.TouchEvent = class TouchEvent extends UIEvent {
      constructor(type, init = {}) { super(type, init); this.touches = init.touches ?? []; this.targetTouches = init.targetTouches ?? []; this.changedTouches = init.changedTouches ?? []; }
    };
  }
  // The on* handler attributes that tell pages touch input exists.
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    for (const proto of [HTMLElement.prototype, Document.prototype, Window.prototype]) {
      if (("on" + type) in proto) continue;
      const handlers = new WeakMap();
      Object.defineProperty(proto, "on" + type, {
        get() { return handlers.get(this)?.fn ?? null; },
        set(fn) {
          const old = handlers.get(this);
          if (old) this.removeEventListener(type, old.listener);
          if (typeof fn !== "function") { handlers.delete(this); return; }
          const listener = (e) => fn.call(this, e);
          handlers.set(this, {fn, listener});
          this.addEventListener(type, listener);
        },
        enumerable: true, configurable: true,
      });
    }
  }
}

if (P.mobile) {
  // A phone's screen is its view; the window running this page is the phone.
  getter(Screen.prototype, "width", () => window.innerWidth || document.documentElement?.clientWidth || 390);
  getter(Screen.prototype, "height", () => window.innerHeight || document.documentElement?.clientHeight || 844);
  getter(Screen.prototype, "availWidth", () => screen.width);
  getter(Screen.prototype, "availHeight", () => screen.height);
  if (!("orientation" in window)) Object.defineProperty(window, "orientation", {get: () => 0, configurable: true, enumerable: true});
  // Media queries about the input device answer as a touch screen does.
  const touchQueries = [
    [/\(\s*(any-)?pointer\s*:\s*coarse\s*\)/g, "(min-width: 0px)"],
    [/\(\s*(any-)?pointer\s*:\s*fine\s*\)/g, "(width < 0px)"],
    [/\(\s*(any-)?hover\s*:\s*none\s*\)/g, "(min-width: 0px)"],
    [/\(\s*(any-)?hover\s*:\s*hover\s*\)/g, "(width < 0px)"],
  ];
  const nativeMatchMedia = window.matchMedia;
  const matchMedia = function matchMedia(query) {
    let q = String(query);
    for (const [pattern, replacement] of touchQueries) q = q.replace(pattern, replacement);
    const list = nativeMatchMedia.call(this, q);
    if (q !== String(query)) Object.defineProperty(list, "media", {value: String(query)});
    return list;
  };
  Object.defineProperty(matchMedia, "toString", {value: () => Function.prototype.toString.call(nativeMatchMedia)});
  window.matchMedia = matchMedia;
}
})();
