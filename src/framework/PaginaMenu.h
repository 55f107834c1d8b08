#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A side-menu page (Menu/mnu<Name>.HTM, a well-formed XHTML file) read into
// a tree of elements, with what the page's own script did declared on its
// elements (Menu/LEGGIMI.md describes the dialect):
//   data-comando="#CMD:Aggiungi"   a click (link, option, check box) or a
//                                  change of text sets the page title to it
//   data-comando-focus / -blur     the same when a text box gets or loses the focus
//   data-modi="EditMode1 InsertMode EditMode*"   shown only while the last
//                                  mode word is one of these ("EditMode*": any
//                                  card's "EditMode<n>", never "EditModeOFF")
//   data-macro="Nome" / "!Nome" / "Nome=valore"  shown or hidden by the macro messages
//   data-var="Nome"                text replaced by the variable's value (plain text)
//   data-var-html="Nome"           content replaced by the variable's value, as HTML
// and by the ids "title"+S / "grp"+S (a click on the title toggles the group).
// The frame reads declarations by id, writes values, clicks elements and
// sends messages through "txtInterfaceVB"; the page answers by changing its
// title. Pure: the side pane (tqMenuLaterale) shows it and follows its changes.
class PaginaMenu
{
public:
    struct Elemento
    {
        QString tag; // lower-case name; "#testo" for a text node
        QString id;
        QHash<QString, QString> attributi;
        QString testo; // a text node's text; an element's own text when set by a message
        QString html;  // content set by a data-var-html message
        int genitore = -1;
        std::vector<int> figli;
        QString display;              // the style's display ("none" hides); "" when not given
        bool nascostoForzato = false; // hidden by the frame (a card's items), whatever the messages say
        QString valore;               // value of an input
        bool selezionato = false;     // checked state of an option or check box
        bool testoImpostato = false;  // testo replaces the element's content
        bool htmlImpostato = false;
    };

    // What changed, for the pane.
    enum class Cambiamento { Visibilita, Valore, Selezione, Testo, Titolo };
    using Osservatore = std::function<void(int elemento, Cambiamento cosa)>;

    PaginaMenu() = default;

    // Reads the page; false with the reason in *errore (Italian) when the
    // file cannot be read or is not well-formed XML.
    [[nodiscard]] bool Leggi(const QByteArray &contenuto, QString *errore);
    [[nodiscard]] bool LeggiFile(const QString &percorso, QString *errore);

    int Conteggio() const { return int(m_elementi.size()); }
    const Elemento &elemento(int i) const { return m_elementi.at(size_t(i)); }
    int Corpo() const { return m_corpo; } // the body element, -1 when none
    // The element with that id; -1 when the page has none.
    int Trova(const QString &id) const;
    bool Esiste(const QString &id) const { return Trova(id) >= 0; }

    // The element's whole text content, blanks collapsed and trimmed (its
    // declaration value). An element the page lacks gives "".
    QString Testo(const QString &id) const;
    QString Testo(int i) const;

    // The style display ("none", "block" ...); "" when the page lacks the element.
    QString Display(const QString &id) const;
    void ImpostaDisplay(const QString &id, const QString &display);
    // Shown: its display is not "none" and the frame did not hide it.
    bool Visibile(int i) const;
    // The frame's hiding of an element (a card's side-menu items).
    void ImpostaNascostoForzato(const QString &id, bool nascosto);

    QString Valore(const QString &id) const;
    void ImpostaValore(const QString &id, const QString &valore);
    bool Selezionato(const QString &id) const;
    void ImpostaSelezionato(const QString &id, bool selezionato);

    QString Titolo() const { return m_titolo; }
    // Sets the document title; the observer hears every setting, also of the same text.
    void ImpostaTitolo(const QString &titolo);

    // The element's click: an option is checked (the others of its name
    // unchecked), a check box toggled, a group title toggles its group,
    // "txtInterfaceVB" reads its value as a message; then its command, if any,
    // becomes the title. False when the page lacks the element.
    bool Clicca(const QString &id);
    bool Clicca(int i);
    // A link inside an HTML area (data-var-html) was followed: its address
    // carries a command ("#Cmd:CreaFE", or the page's script call
    // "javascript:EventoVB('#Cmd:CreaFE','')"), which becomes the title as a
    // link of the page's own does. False (nothing done) for any other address.
    bool SeguiCollegamento(const QString &indirizzo);
    // The command an address of an HTML area carries; "" when none.
    static QString ComandoCollegamento(const QString &indirizzo);
    // The user typed into a text box: its value, then its command.
    void Digita(int i, const QString &testo);
    // The user checked or unchecked an option or a check box (an option
    // cannot be unchecked by the user).
    void Seleziona(int i, bool selezionato);
    // A text box got (entra) or lost the focus: its focus or blur command.
    void Fuoco(int i, bool entra);

    // A message of the frame ("txtInterfaceVB"): a mode word, "macro" name ":"
    // value or "var" name ":" value. The declared reactions follow.
    void RiceviMessaggio(const QString &messaggio);
    // The last mode word received ("" none yet).
    QString UltimoModo() const { return m_modo; }

    void ImpostaOsservatore(Osservatore osservatore) { m_osservatore = std::move(osservatore); }

    // The value shown for an element set by data-var / data-var-html ("" when not set).
    bool TestoImpostato(int i) const { return m_elementi.at(size_t(i)).testoImpostato; }

private:
    void avvisa(int i, Cambiamento c);
    void testoDi(int i, QString &risultato) const;
    void impostaVisibile(int i, bool visibile);
    void impostaSelezionato(int i, bool selezionato);
    void impostaValore(int i, const QString &valore);
    bool modoCorrisponde(const QString &elenco, const QString &modo) const;

    std::vector<Elemento> m_elementi;
    QHash<QString, int> m_id;
    int m_corpo = -1;
    QString m_titolo;
    QString m_modo;
    Osservatore m_osservatore;
};
