<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Application</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1 (%2)</source>
        <translation>設定を保存できませんでした: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>DeviceFailure</name>
    <message>
        <source>another program holds the port: close it, or choose another port</source>
        <translation>別のプログラムがポートを使用中です。そのプログラムを閉じるか、別のポートを選んでください</translation>
    </message>
    <message>
        <source>no group may use the device (owner %1, group %2, mode %3): a udev rule must give it a group such as %4, or run as %1</source>
        <translation>どのグループもこのデバイスを使えません（所有者 %1、グループ %2、モード %3）。udev ルールで %4 などのグループを与えるか、%1 として実行してください。</translation>
    </message>
    <message>
        <source>the user %1 is not in the group %2, which may use the device: sudo adduser %1 %2, then log in again</source>
        <translation>ユーザー %1 は、このデバイスを使えるグループ %2 に属していません。sudo adduser %1 %2 を実行してから、ログインし直してください。</translation>
    </message>
    <message>
        <source>the device is not there: is the printer or its adapter plugged in and switched on, and is the port bound to the right device (Set &gt; Interface)?</source>
        <translation>デバイスがありません。プリンターまたはアダプターが接続されて電源が入っているか、ポートが正しいデバイスに割り当てられているか（設定 &gt; インターフェース）を確認してください。</translation>
    </message>
    <message>
        <source>the device is no serial line</source>
        <translation>このデバイスはシリアルポートではありません。</translation>
    </message>
    <message>
        <source>%1 (the device went away: unplugged or switched off?)</source>
        <translation>%1（デバイスがなくなりました。ケーブルが抜けたか、電源が切れていませんか？）</translation>
    </message>
</context>
<context>
    <name>DlgFile</name>
    <message>
        <source>Load</source>
        <translation>読 込</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保 存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Select Loading Data File.</source>
        <translation>コマンドデータファイルを選択してください。</translation>
    </message>
    <message>
        <source>Input File Name.</source>
        <translation>データを保存するファイル名を指定してください。</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>上書き</translation>
    </message>
    <message>
        <source>Overwrite the File.</source>
        <translation>ファイルが既に存在します。上書きしますか？</translation>
    </message>
    <message>
        <source>Data files</source>
        <translation>データファイル</translation>
    </message>
</context>
<context>
    <name>DlgIF</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設 定</translation>
    </message>
</context>
<context>
    <name>DlgNVBI</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open Bitmap File ...</source>
        <translation>ビットマップファイルを開く(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save Bitmap Data ...</source>
        <translation>ビットマップを保存する(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Print after registering Data</source>
        <translation>登録後、データを印字する(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Show as &amp;printed</source>
        <translation>印字イメージで表示(&amp;P)</translation>
    </message>
    <message>
        <source>Con&amp;version</source>
        <translation>変換方法(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Blue test</source>
        <translation>青色判定(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Threshold</source>
        <translation>しきい値(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Floyd-Steinberg dithering</source>
        <translation>Floyd-Steinberg ディザ(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Atkinson dithering</source>
        <translation>Atkinson ディザ(&amp;A)</translation>
    </message>
    <message>
        <source>Threshold level</source>
        <translation>しきい値レベル</translation>
    </message>
</context>
<context>
    <name>LPTCont</name>
    <message>
        <source>Can not open the parallel port.<byte value="xd"/>
Please check the parallel port.</source>
        <translation>パラレルポートを開けません。<byte value="xd"/>
パラレルポートを確認してください。</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open ...</source>
        <translation>開く(&amp;O) ...</translation>
    </message>
    <message>
        <source>Save &amp;as ...</source>
        <translation>名前を付けて保存(&amp;A) ...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Interface ...</source>
        <translation>インターフェース(&amp;I) ...</translation>
    </message>
    <message>
        <source>&amp;NV Bit Image ...</source>
        <translation>ＮＶビットイメージ登録(&amp;N) ...</translation>
    </message>
    <message>
        <source>&amp;Check Printer ID</source>
        <translation>プリンターIDチェック(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Message before Reg.</source>
        <translation>登録前にメッセージ表示(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Auto registration after loading data</source>
        <translation>データロード後自動登録(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>テスト印字(&amp;T)</translation>
    </message>
    <message>
        <source>Self &amp;Printing</source>
        <translation>セルフ印字(&amp;P)</translation>
    </message>
    <message>
        <source>10 &amp;Lines Paper feed</source>
        <translation>１０行改行(&amp;L)</translation>
    </message>
    <message>
        <source>5 lines and Partial &amp;Cut</source>
        <translation>５行改行及びパーシャルカット(&amp;C)</translation>
    </message>
    <message>
        <source>Open Cash Drawer-&amp;1</source>
        <translation>ドロワー１を開く(&amp;1)</translation>
    </message>
    <message>
        <source>Open Cash Drawer-&amp;2</source>
        <translation>ドロワー２を開く(&amp;2)</translation>
    </message>
    <message>
        <source>Sounds &amp;Buzzer</source>
        <translation>ブザーを鳴らす(&amp;B)</translation>
    </message>
    <message>
        <source>Print Character&amp;s</source>
        <translation>文字印字(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Version Info. ...</source>
        <translation>バージョン情報(&amp;V) ...</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>データクリア</translation>
    </message>
    <message>
        <source>Receive Data</source>
        <translation>データ受信</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>登 録</translation>
    </message>
    <message>
        <source>Soft-Control SW</source>
        <translation>ソフト制御スイッチ</translation>
    </message>
    <message>
        <source>Mechanical SW</source>
        <translation>メカニカルスイッチ</translation>
    </message>
    <message>
        <source>Interface SW</source>
        <translation>インターフェーススイッチ</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>Command Mode</source>
        <translation>コマンドモード</translation>
    </message>
    <message>
        <source>Number of Col.</source>
        <translation>桁数</translation>
    </message>
    <message>
        <source>Font Select</source>
        <translation>フォント選択</translation>
    </message>
    <message>
        <source>Paper Plies</source>
        <translation>コピーモード</translation>
    </message>
    <message>
        <source>Slashed-Zero</source>
        <translation>スラッシュ０</translation>
    </message>
    <message>
        <source>Auto LF</source>
        <translation>自動用紙送り</translation>
    </message>
    <message>
        <source>Code Page</source>
        <translation>コードページ</translation>
    </message>
    <message>
        <source>Buffer Size</source>
        <translation>バッファサイズ</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>ブザー</translation>
    </message>
    <message>
        <source>Power on Info.</source>
        <translation>電源ＯＮ通知</translation>
    </message>
    <message>
        <source>Print Direction</source>
        <translation>双方向通信</translation>
    </message>
    <message>
        <source>Paper Width</source>
        <translation>用紙幅</translation>
    </message>
    <message>
        <source>Auto Cutter</source>
        <translation>オートカッター</translation>
    </message>
    <message>
        <source>Color Ribbon</source>
        <translation>色変更</translation>
    </message>
    <message>
        <source>Take-up Device</source>
        <translation>ワインダー</translation>
    </message>
    <message>
        <source>PF Back lash</source>
        <translation>バックラッシュ</translation>
    </message>
    <message>
        <source>Paper End</source>
        <translation>用紙切れ(PE)</translation>
    </message>
    <message>
        <source>Paper Near End</source>
        <translation>用紙切れ(PNE)</translation>
    </message>
    <message>
        <source>Cut Position Adj.</source>
        <translation>カット位置調整</translation>
    </message>
    <message>
        <source>2Way Print Adj.</source>
        <translation>双方向印字調整</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>インターフェース</translation>
    </message>
    <message>
        <source>Init Signal</source>
        <translation>INIT信号</translation>
    </message>
    <message>
        <source>Prime Mask Time</source>
        <translation>INIT信号最小幅</translation>
    </message>
    <message>
        <source>Ack Timing</source>
        <translation>Ackタイミング</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>ボーレート</translation>
    </message>
    <message>
        <source>Data Length</source>
        <translation>データ長</translation>
    </message>
    <message>
        <source>Parity Bit</source>
        <translation>パリティビット</translation>
    </message>
    <message>
        <source>Stop Bit</source>
        <translation>ストップビット</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>プロトコル</translation>
    </message>
    <message>
        <source>off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>on</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>ビジー</translation>
    </message>
    <message>
        <source>Every step of this session, newest last</source>
        <translation>この実行のすべての手順（新しいものが最後）</translation>
    </message>
    <message>
        <source>Sets every item to the defaults of the base model</source>
        <translation>すべての項目をベースモデルの初期値にします</translation>
    </message>
    <message>
        <source>Base model</source>
        <translation>ベースモデル</translation>
    </message>
    <message>
        <source>Reads the items from the printer</source>
        <translation>プリンターから項目を受信します</translation>
    </message>
    <message>
        <source>Sends the items to the printer</source>
        <translation>プリンターへ項目を登録します</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>オンライン</translation>
    </message>
    <message>
        <source>Waiting for reply</source>
        <translation>応答待ち…</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>Cannot read %1: the picture is %2 × %3 pixels, too large to decode; make it smaller first.</source>
        <translation>%1 を読み込めません: 画像が %2 × %3 ピクセルで、大きすぎて読み込めません。先に縮小してください。</translation>
    </message>
    <message>
        <source>Cannot open %1: the file does not exist.</source>
        <translation>%1 を開けません: ファイルがありません。</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 を開けません: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: the file is larger than %2 MB.</source>
        <translation>%1 を読み込めません: ファイルが %2 MB を超えています。</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>the picture is incomplete: the file ends before its image data does.</source>
        <translation>画像が不完全です。画像データの途中でファイルが終わっています。</translation>
    </message>
    <message>
        <source>the picture is too large to decode; make it smaller first.</source>
        <translation>画像が大きすぎて読み込めません。先に縮小してください。</translation>
    </message>
</context>
<context>
    <name>PrinterId</name>
    <message>
        <source>Printer is not VR-K740 or unclear.</source>
        <translation>プリンターはＶＲ－Ｋ７４０でない、もしくは不明です。</translation>
    </message>
    <message>
        <source>Canceling the data registering.</source>
        <translation>データの設定をキャンセルします。</translation>
    </message>
    <message>
        <source>Canceling the data receiving.</source>
        <translation>データの受信をキャンセルします。</translation>
    </message>
</context>
<context>
    <name>Receiving</name>
    <message>
        <source>Failed to receiving the part of data.</source>
        <translation>一部のデータの受信に失敗しました。</translation>
    </message>
    <message>
        <source>The printer did not answer. Check its power, the cable and the interface settings.</source>
        <translation>プリンターが応答しません。電源、ケーブル、インターフェース設定を確認してください。</translation>
    </message>
    <message>
        <source>Stopped receiving the data: the port failed or hung up.</source>
        <translation>データの受信を中止しました。ポートが故障したか、切断されました。</translation>
    </message>
    <message>
        <source>Stopped receiving the data: the printer stayed busy.</source>
        <translation>データの受信を中止しました。プリンターがビジーのままでした。</translation>
    </message>
    <message>
        <source>Begin customization was sent without End customization.</source>
        <translation>カスタマイズの開始コマンドを送信しましたが、終了コマンドは送信していません。</translation>
    </message>
</context>
<context>
    <name>Registration</name>
    <message>
        <source>Registration</source>
        <translation>登録</translation>
    </message>
    <message>
        <source>Start the registration.</source>
        <translation>データの登録を行ないます。</translation>
    </message>
</context>
<context>
    <name>USBCont</name>
    <message>
        <source>not available on this system</source>
        <translation>このシステムでは使用できません</translation>
    </message>
    <message>
        <source>use the printer&apos;s serial or network interface, or its Windows printer driver</source>
        <translation>プリンターのシリアルまたはネットワークインターフェース、あるいはWindowsのプリンタードライバーを使ってください</translation>
    </message>
    <message>
        <source>character device %1:%2, not a USB printer</source>
        <translation>キャラクターデバイス %1:%2 で、USBプリンターではありません</translation>
    </message>
    <message>
        <source>a regular file, not a USB printer</source>
        <translation>通常のファイルで、USBプリンターではありません</translation>
    </message>
    <message>
        <source>no character device, not a USB printer</source>
        <translation>キャラクターデバイスではなく、USBプリンターではありません</translation>
    </message>
    <message>
        <source>a USB printer is /dev/usb/lp0, lp1, ... (character device %1:n)</source>
        <translation>USBプリンターは /dev/usb/lp0、lp1、…（キャラクターデバイス %1:n）です。</translation>
    </message>
    <message>
        <source>Can not open the USB printer device.<byte value="xd"/>
Please check the USB port.</source>
        <translation>USBプリンターデバイスを開けません。<byte value="xd"/>
USBポートを確認してください。</translation>
    </message>
</context>
<context>
    <name>VirtualParallelPort</name>
    <message>
        <source>Can not open the printer device.<byte value="xd"/>
Please check the printer port.</source>
        <translation>プリンターデバイスを開けません。<byte value="xd"/>
プリンターポートを確認してください。</translation>
    </message>
</context>
<context>
    <name>DirectPortIo</name>
    <message>
        <source>no direct port I/O on this system (the port I/O driver WinIo64.dll is not installed or did not start)</source>
        <translation>このシステムではポートを直接入出力できません（ポート入出力ドライバー WinIo64.dll がインストールされていないか、起動しませんでした）</translation>
    </message>
</context>
</TS>
