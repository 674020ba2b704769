#include "app/ui/SharedStyleIcons.h"

#include <QHash>
#include <QObject>

namespace {

const char* const kCacheName = "dorvexSharedStandardIcons";

// The pictures read of one style, a child of that style.
class StyleIconCache : public QObject {
public:
    explicit StyleIconCache(QStyle* style) : QObject(style) {
        setObjectName(QLatin1String(kCacheName));
    }
    QHash<int, QIcon> icons;
};

}  // namespace

QIcon SharedStandardIcon(QStyle* style, QStyle::StandardPixmap picture) {
    // Found by its name: no other child of the style bears it.
    auto* cache = static_cast<StyleIconCache*>(
        style->findChild<QObject*>(QLatin1String(kCacheName), Qt::FindDirectChildrenOnly));
    if (!cache)
        cache = new StyleIconCache(style);
    auto it = cache->icons.find(int(picture));
    if (it == cache->icons.end())
        it = cache->icons.insert(int(picture), style->standardIcon(picture));
    return *it;
}
