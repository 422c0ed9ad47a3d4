/*
 * Registers the four component types of the collection: the character registry, the mystery box
 * page, the collection page and its row items.
 */
#include "collection/collection_types.h"

#include "collection/change_image_click.h"
#include "collection/list_character_use.h"
#include "collection/page_open_mystery_box.h"
#include "collection/page_construct_hero.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterCollectionTypes(TypeRegistry& types) {
  types.Register<ListCharacterUse>();
  types.Register<PageOpenMysteryBox>();
  types.Register<PageConstructHero>();
  types.Register<ChangeImageClick>();
}

}  // namespace md
