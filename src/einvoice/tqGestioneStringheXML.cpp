#include "einvoice/tqGestioneStringheXML.h"

#include "common/Codifiche.h"
#include "common/FileCondivisi.h"
#include "common/tqSistema.h"

#include <QFile>

namespace tqGestioneStringheXML {

namespace {

// The Windows-1252 number of the character, -1 when the code page has not it.
int Numero(char16_t c)
{
    return Codifiche::numeroWindows1252(c);
}

// Removes every character whose number lies in [da, a].
void TogliIntervallo(QString &t, int da, int a)
{
    t.removeIf([da, a](QChar c) {
        const int n = Numero(c.unicode());
        return n >= da && n <= a;
    });
}

void Sostituisci(QString &t, const QList<std::pair<QString, QString>> &coppie)
{
    for (const auto &[da, a] : coppie)
        t.replace(da, a);
}

QString Pulisci(QString t)
{
    TogliIntervallo(t, 0, 8);
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    TogliIntervallo(t, 11, 12);
    TogliIntervallo(t, 14, 31);
    TogliIntervallo(t, 127, 223);
    TogliIntervallo(t, 226, 231);
    TogliIntervallo(t, 234, 235);
    TogliIntervallo(t, 238, 241);
    TogliIntervallo(t, 244, 248);
    TogliIntervallo(t, 251, 255);
    return t;
}

QString Normalizza(QString t)
{
    Sostituisci(t, {
                       {QStringLiteral("à"), QStringLiteral("a'")},
                       {QStringLiteral("è"), QStringLiteral("e'")},
                       {QStringLiteral("ì"), QStringLiteral("i'")},
                       {QStringLiteral("ò"), QStringLiteral("o'")},
                       {QStringLiteral("ù"), QStringLiteral("u'")},
                       {QStringLiteral("á"), QStringLiteral("a'")},
                       {QStringLiteral("é"), QStringLiteral("e'")},
                       {QStringLiteral("í"), QStringLiteral("i'")},
                       {QStringLiteral("ó"), QStringLiteral("o'")},
                       {QStringLiteral("ú"), QStringLiteral("u'")},
                       {QStringLiteral("€"), QStringLiteral("Euro")},
                       {QStringLiteral("’"), QStringLiteral("'")},
                       {QStringLiteral("“"), QStringLiteral("\"")},
                       {QStringLiteral("”"), QStringLiteral("\"")},
                   });
    t = Pulisci(std::move(t));
    Sostituisci(t, {
                       {QStringLiteral("&"), QStringLiteral("&amp;")},
                       {QStringLiteral("'"), QStringLiteral("&apos;")},
                       {QStringLiteral("\""), QStringLiteral("&quot;")},
                       {QStringLiteral(">"), QStringLiteral("&gt;")},
                       {QStringLiteral("<"), QStringLiteral("&lt;")},
                   });
    return t;
}

QString DaXml(QString t)
{
    t = Pulisci(std::move(t));
    Sostituisci(t, {
                       {QStringLiteral("a'"), QStringLiteral("à")},
                       {QStringLiteral("e'"), QStringLiteral("è")},
                       {QStringLiteral("i'"), QStringLiteral("ì")},
                       {QStringLiteral("o'"), QStringLiteral("ò")},
                       {QStringLiteral("u'"), QStringLiteral("ù")},
                       {QStringLiteral("&amp;"), QStringLiteral("&")},
                       {QStringLiteral("&apos;"), QStringLiteral("'")},
                       {QStringLiteral("&quot;"), QStringLiteral("\"")},
                       {QStringLiteral("&gt;"), QStringLiteral(">")},
                       {QStringLiteral("&lt;"), QStringLiteral("<")},
                       {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
                       {QStringLiteral("&egrave;"), QStringLiteral("è")},
                       {QStringLiteral("&eacute;"), QStringLiteral("é")},
                       {QStringLiteral("&agrave;"), QStringLiteral("à")},
                   });
    // One pass per number, in rising order, each on the result of the one
    // before (a reference decoded early can complete a later one).
    for (int n = 32; n <= 254 && t.contains(QLatin1String("&#")); ++n)
        t.replace(QStringLiteral("&#%1;").arg(n), QString(Codifiche::carattereWindows1252(n)));
    return t;
}

} // namespace

QString NormalizzaTestoXml(QString &cTesto)
{
    cTesto = Normalizza(cTesto);
    return cTesto;
}

QString NormalizzaTestoXml(const QString &cTesto)
{
    return Normalizza(cTesto);
}

QString PulisciCaratteriXml(QString &cTesto)
{
    cTesto = Pulisci(cTesto);
    return cTesto;
}

QString PulisciCaratteriXml(const QString &cTesto)
{
    return Pulisci(cTesto);
}

QString TestoDaXml(QString &cTesto)
{
    cTesto = DaXml(cTesto);
    return cTesto;
}

QString TestoDaXml(const QString &cTesto)
{
    return DaXml(cTesto);
}

bool ContieneCaratteriSpeciali(const QString &cTesto)
{
    static const QString ammessi =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890 <>?\"/-\\#+*.:,;='");
    for (QChar c : cTesto)
        if (!ammessi.contains(c))
            return true;
    return false;
}

QString LeggiFileTesto(const QString &cPercorso)
{
    if (!tqSistema::EsisteFile(cPercorso))
        return QString();
    QByteArray dati;
    if (!FileCondivisi::Leggi(cPercorso, LimiteFileTesto, dati))
        return QString();
    return Codifiche::daWindows1252(dati);
}

bool ScriviFileTesto(const QString &cPercorso, const QString &cTesto, bool lAccoda)
{
    QFile f(cPercorso);
    if (!f.open(lAccoda ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
        return false;
    const QByteArray dati = Codifiche::aWindows1252(cTesto) + QByteArrayLiteral("\r\n");
    const bool scritto = f.write(dati) == dati.size();
    f.close();
    return scritto && f.error() == QFileDevice::NoError;
}

QString NomeFileValido(const QString &cNome)
{
    static const QString esclusi = QStringLiteral("\"\\/:*?<>|^#$£@°");
    QString r;
    r.reserve(cNome.size());
    for (QChar c : cNome)
        if (!esclusi.contains(c))
            r += c;
    return r;
}

} // namespace tqGestioneStringheXML
