// Submits one shipping address to the shop's member address API from inside the page,
// so the request carries the page's own origin, cookies and login token. The app
// splices the address as JSON text in place of the marker below; the page serialises
// it again into the request body. Settles to a short status string.
(async function () {
  try {
    function cookie(name) {
      var pieces = document.cookie.split(";");
      for (var i = 0; i < pieces.length; i++) {
        var piece = pieces[i].trim();
        if (piece.indexOf(name + "=") === 0) return piece.substring(name.length + 1);
      }
      return "";
    }
    function param(name) {
      var match = new RegExp("[?&]" + name + "=([^&#]*)").exec(location.href);
      return match ? decodeURIComponent(match[1]) : "";
    }
    var token = cookie("mstoken") || param("mstoken") || param("token") || "";
    var shopId = param("shopId");
    var envIdentity = cookie("X-Hades-Env-Identity");
    var xid = param("xid");
    if (!token) return "NOT_LOGIN";
    var headers = {
      "content-Type": "application/json",
      "app-login-channel": "xdWxH5",
      "X-Hades-Env-Identity": envIdentity,
      "LS": "true",
      "Xid": xid,
      "auth-token": token,
      "mstoken": token
    };
    if (shopId) headers["shopId"] = shopId;
    var base = location.protocol + "//" + location.host;
    var response = await fetch(base + "/api/member/xdwxh5/member/address/add", {
      method: "POST",
      headers: headers,
      credentials: "include",
      body: JSON.stringify(/*ADDRESS_JSON*/)
    });
    var text = await response.text();
    var data;
    try {
      data = JSON.parse(text);
    } catch (e) {
      return "BAD_RESPONSE:" + text.slice(0, 120);
    }
    if (data && (data.success === true || data.code === "00000")) return "OK";
    return "FAIL:" + ((data && (data.message || data.msg)) || text.slice(0, 120));
  } catch (e) {
    return "ERR:" + String(e);
  }
})()
