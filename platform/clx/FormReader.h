#pragma once

#include "clx/FormText.h"

namespace clx {

class TForm;

// Builds the form's components from a parsed description: creates every
// component by class name, then sets the stored properties in stored order
// (so that links by component name always resolve), then runs Loaded.
// Raises EReadError naming the line of an unknown class, property, component
// or handler.
void ReadComponents(TForm &form, const TStoredObject &description);

} // namespace clx
