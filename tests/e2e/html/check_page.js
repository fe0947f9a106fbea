// Loads an exported catalogue page in headless Chromium and checks what a
// reader does with it: the first page of rows, typing into the search box
// (any word, any case, accents folded) narrowing the rows, a heading
// sorting them both ways, paging, a phone's narrow screen, printing, and
// that the page asks the network for nothing.
//
//   node check_page.js PAGE.html [BIG.html FILMS]
const puppeteer = require("puppeteer-core");

function fail(what) {
  console.log("FAIL: " + what);
  process.exit(1);
}

async function main() {
  const [page_path, big_path, big_films] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    const page = await browser.newPage();
    const requests = [];
    page.on("request", (r) => requests.push(r.url()));
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.setViewport({ width: 1200, height: 900 });
    await page.goto("file://" + page_path, { waitUntil: "load" });

    const titles = () => page.$$eval("#rows tr td.title", (tds) => tds.map((td) => td.firstChild.textContent));
    const count = () => page.$eval("#count", (e) => e.textContent);
    const type = async (text) => {
      // Emptied the way a reader does it, then typed key by key.
      await page.focus("#search");
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyA");
      await page.keyboard.up("Control");
      await page.keyboard.press("Backspace");
      if (await page.$eval("#search", (e) => e.value) !== "") fail("the search box could not be emptied");
      if (text) await page.type("#search", text);
    };

    // 150 films: a first page of 100 rows, in title order.
    let t = await titles();
    if ((await count()) !== "150 films") fail("count reads " + (await count()));
    if (t.length !== 100) fail(t.length + " rows on the first page");
    if (t[0] !== "Alien" || t[1] !== "Am\u00e9lie") fail("not in title order: " + t.slice(0, 3));

    // Narrowing: accents and letter case aside, every word somewhere.
    await type("AMELIE");
    t = await titles();
    if (t.length !== 1 || t[0] !== "Am\u00e9lie") fail("'AMELIE' shows " + JSON.stringify(t));
    await type("woody zel");
    t = await titles();
    if (t.length !== 1 || t[0] !== "Zelig") fail("'woody zel' shows " + JSON.stringify(t));
    await type("audrey");  // a name, not a title
    t = await titles();
    if (t.length !== 1 || t[0] !== "Am\u00e9lie") fail("'audrey' shows " + JSON.stringify(t));
    await type("no such film");
    if ((await titles()).length !== 0 || (await count()) !== "0 films") fail("a search for nothing shows rows");
    await type("");
    if ((await count()) !== "150 films") fail("clearing the search does not bring back every film");

    // Sorting by a heading, both ways.
    await page.click('th[data-col="2"]');
    t = await titles();
    const sorted = [...t].sort((a, b) => a.localeCompare(b, undefined, { sensitivity: "base", numeric: true }));
    if (JSON.stringify(t) !== JSON.stringify(sorted)) fail("the Title heading does not sort: " + t.slice(0, 5));
    await page.click('th[data-col="2"]');
    t = await titles();
    if (t[0] !== "Zelig") fail("a second click does not sort descending: " + t[0]);
    await page.click('th[data-col="0"]');  // tape numbers sort as numbers
    const tapes = await page.$$eval("#rows tr td:first-child", (tds) => tds.map((td) => Number(td.textContent)));
    for (let i = 1; i < tapes.length; i++) if (tapes[i - 1] > tapes[i]) fail("tapes out of order: " + tapes.slice(0, 12));

    // Paging.
    await page.click("#next");
    if ((await titles()).length !== 50) fail("the second page does not hold the other 50");
    if (!(await page.$eval("#next", (b) => b.disabled))) fail("Next is still offered on the last page");

    // A phone: one card per film, no table heading, nothing wider than the screen.
    await page.setViewport({ width: 375, height: 700, isMobile: true });
    const head = await page.$eval("thead", (e) => getComputedStyle(e).display);
    if (head !== "none") fail("the heading is shown on a phone: " + head);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    if (wide > 380) fail("the page is " + wide + " px wide on a 375 px phone");
    await page.setViewport({ width: 1200, height: 900 });

    // Printing: every row shown, without the search box.
    await type("drama");
    const shown = Number((await count()).split(" ")[0]);
    await page.emulateMediaType("print");
    await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    const printed = (await titles()).length;
    if (printed !== shown) fail(printed + " rows printed of " + shown);
    const bar = await page.$eval("#bar", (e) => getComputedStyle(e).display);
    if (bar !== "none") fail("the search box is printed");
    const pdf = await page.pdf({ format: "A4" });
    if (pdf.length < 1000) fail("no printable page");
    await page.emulateMediaType("screen");

    if (errors.length) fail("script errors: " + errors.join("; "));
    const outside = requests.filter((u) => !u.startsWith("file://"));
    if (outside.length) fail("the page asked for " + outside.join(", "));

    // A big catalogue: drawn a page at a time, narrowed by typing.
    if (big_path) {
      const big = await browser.newPage();
      const t0 = Date.now();
      await big.goto("file://" + big_path, { waitUntil: "load" });
      const loaded = Date.now() - t0;
      const rows = await big.$$eval("#rows tr", (r) => r.length);
      if (rows !== 100) fail(rows + " rows drawn at once for " + big_films + " films");
      const c = await big.$eval("#count", (e) => e.textContent);
      if (c !== big_films + " films") fail("the big page counts " + c);
      const t1 = Date.now();
      await big.type("#search", "film 4242");
      const typed = Date.now() - t1;
      const found = await big.$$eval("#rows tr td.title", (tds) => tds.map((td) => td.firstChild.textContent));
      if (!found.includes("Film 4242")) fail("the big page does not find Film 4242: " + found.slice(0, 3));
      console.log(`${big_films} films: loaded in ${loaded} ms, 9 keys typed and narrowed in ${typed} ms`);
    }
  } finally {
    await browser.close();
  }
  console.log("page checks passed");
}

main().catch((e) => fail(String(e && e.stack ? e.stack : e)));
