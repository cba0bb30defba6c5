(function(){
  try {
    var value = /*TEXT_LITERAL*/;
    // Puts the text into the page's smart-fill address box so the page's own recogniser
    // fills its form. Settles to "OK", "NO_INPUT" or "ERR:<exception>".
    var keys = ["地址信息", "粘贴或输入", "自动识别", "收货人姓名", "详细地址"];
    var candidates = document.querySelectorAll("textarea, input[type=text], input:not([type])");
    var target = null;
    for (var i = 0; i < candidates.length && !target; i++) {
      var placeholder = candidates[i].placeholder || "";
      for (var k = 0; k < keys.length; k++) {
        if (placeholder.indexOf(keys[k]) !== -1) {
          target = candidates[i];
          break;
        }
      }
    }
    for (var j = 0; j < candidates.length && !target; j++) {
      if (candidates[j].offsetParent !== null) target = candidates[j];
    }
    if (!target) return "NO_INPUT";
    // The prototype's own setter: script frameworks that track the element's value
    // property then see the change.
    var proto = target.tagName === "TEXTAREA" ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    var descriptor = Object.getOwnPropertyDescriptor(proto, "value");
    if (descriptor && descriptor.set) {
      descriptor.set.call(target, value);
    } else {
      target.value = value;
    }
    target.dispatchEvent(new Event("input", { bubbles: true }));
    target.dispatchEvent(new Event("change", { bubbles: true }));
    target.focus();
    return "OK";
  } catch (e) {
    return "ERR:" + String(e);
  }
})()
