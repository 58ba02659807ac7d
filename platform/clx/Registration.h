#pragma once

namespace clx {

// Makes every component class of the library known to the form reader by name.
void RegisterStandardClasses();

} // namespace clx
